// The job that every Windows-tier test program runs in (test_process_job.cpp): it holds this
// program and every process that it, or a process it started, started. Tests count their own
// processes here, never by a program's name across the whole prefix.
#pragma once

#include <windows.h>

#include <vector>

namespace vorlix::test {

// The processes of the job, this program's own excepted, that still run.
std::vector<DWORD> RunningStartedProcesses();

// How many processes the job has held so far, this program's own included: one more for every
// process started since, whether it still runs or not.
unsigned long StartedProcessCount();

}  // namespace vorlix::test
