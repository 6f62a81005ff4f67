# The packages a Windows user downloads, made by every Windows build into <build>/package/:
#   Vorlix-<version>-<arch>.zip        the shipped files in one folder that runs where unpacked
#   Vorlix-<version>-<arch>-setup.exe  the NSIS installer (current user, no administrator rights)
# The version is the project's. scripts/package collects both bitnesses' packages into out/.
#   VORLIX_PACKAGE_ZIP, VORLIX_PACKAGE_SETUP   the two files, for the tests
include_guard(GLOBAL)

find_program(VORLIX_MAKENSIS makensis)
find_program(VORLIX_ZIP zip)
if(NOT VORLIX_MAKENSIS OR NOT VORLIX_ZIP)
  message(STATUS "makensis or zip not found: no packages (scripts/setup installs both)")
  return()
endif()

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  # The arm64 packages carry both other services and hook libraries, for the x64 and x86 programs
  # that Windows on ARM runs under emulation (x64\ and x86\): built by win64 and win32 first.
  set(_package_arch arm64)
  set(VORLIX_COMPANION_BUILD ${VORLIX_ROOT}/build/win32 CACHE PATH
      "A built win32 preset whose service and hook library the arm64 packages carry in x86")
  set(VORLIX_COMPANION64_BUILD ${VORLIX_ROOT}/build/win64 CACHE PATH
      "A built win64 preset whose service and hook library the arm64 packages carry in x64")
elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_package_arch win64)
  set(VORLIX_COMPANION64_BUILD "")
  # The 64-bit packages also carry the 32-bit service and hook library, for 32-bit programs: they
  # come from the win32 preset's build, which is built first. Empty packs without them.
  set(VORLIX_COMPANION_BUILD ${VORLIX_ROOT}/build/win32 CACHE PATH
      "A built win32 preset whose service and hook library the 64-bit packages carry in x86")
else()
  set(_package_arch win32)
  set(VORLIX_COMPANION_BUILD "")
  set(VORLIX_COMPANION64_BUILD "")
endif()
set(_package_dir ${CMAKE_BINARY_DIR}/package)
set(_package_name Vorlix-${PROJECT_VERSION}-${_package_arch})
set(VORLIX_PACKAGE_ZIP ${_package_dir}/${_package_name}.zip)
set(VORLIX_PACKAGE_SETUP ${_package_dir}/${_package_name}-setup.exe)

set(_package_tools ${VORLIX_ROOT}/scripts/packaging)
# What cmake --install ships; a new shipped program is added here and in vorlix_ship.
set(_package_targets vorlix_hook vorlix_run vorlix_cfg PKRverChk pkrcheck)
set(_package_files)
foreach(target IN LISTS _package_targets)
  list(APPEND _package_files $<TARGET_FILE:${target}>)
endforeach()

set(_companion_files)
if(VORLIX_COMPANION_BUILD)
  set(_companion_files ${VORLIX_COMPANION_BUILD}/service/vorlix_run.exe ${VORLIX_COMPANION_BUILD}/hook/dll/vorlix_hook.dll)
endif()
if(VORLIX_COMPANION64_BUILD)
  list(APPEND _companion_files ${VORLIX_COMPANION64_BUILD}/service/vorlix_run.exe ${VORLIX_COMPANION64_BUILD}/hook/dll/vorlix_hook.dll)
endif()

add_custom_command(
  OUTPUT ${VORLIX_PACKAGE_ZIP} ${VORLIX_PACKAGE_SETUP}
  COMMAND ${_package_tools}/make-packages ${CMAKE_BINARY_DIR} ${_package_arch} ${PROJECT_VERSION} ${_package_dir}
          ${VORLIX_COMPANION_BUILD} ${VORLIX_COMPANION64_BUILD}
  DEPENDS ${_package_targets} ${_package_files} ${_companion_files}
          ${CMAKE_BINARY_DIR}/config/help/vorlix_cfg.chm
          ${_package_tools}/make-packages ${_package_tools}/shipped-files ${_package_tools}/vorlix.nsi
          ${_package_tools}/README-Windows.txt
          ${_package_tools}/FolderCheck.nsh ${_package_tools}/SetAside.nsh ${_package_tools}/PlainFiles.nsh
          ${_package_tools}/Installations.nsh
          ${VORLIX_ROOT}/LICENSE
  COMMENT "Packing ${_package_name}.zip and ${_package_name}-setup.exe"
  VERBATIM)
add_custom_target(vorlix_package ALL DEPENDS ${VORLIX_PACKAGE_ZIP} ${VORLIX_PACKAGE_SETUP})
add_dependencies(vorlix_package vorlix_cfg_help)
