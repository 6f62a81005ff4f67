// The wheel service's file name, for the code (hook_exports.h) and for the resource scripts that
// name it (its own version block, the configuration program's command lines): the resource
// compiler reads this header too, so it holds a plain macro only.
#pragma once

#define VORLIX_SERVICE_FILE_NAME "vorlix_run.exe"
