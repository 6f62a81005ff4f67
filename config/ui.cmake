# The configuration program's resources, framework layer, application, sheet and pages, and the
# program itself.
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

target_sources(vorlix_cfg_lib PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/data_exchange.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/dialog.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/dialog_result.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/file_dialog.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/html_help.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/list_ctrl.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/message_map.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/modal_owner.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/property_page.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/property_sheet.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/wait_cursor.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/win_app.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/wnd.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/add_program.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/add_wnd_class.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/apply_mnemonic.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/cfg_app.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/cfg_property_sheet.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/dialog_controls.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/options_page.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/popup_help.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/programs_page.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/registry_list_page.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/service_restart.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/supported_windows.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window_classes_page.cpp)

# Icons and cursors are drawn by a script at build time; the resource script picks them up from
# the build folder.
set(_cfg_images_dir ${CMAKE_CURRENT_BINARY_DIR}/cfg_images)
set(_cfg_images
  ${_cfg_images_dir}/vorlix_cfg.ico ${_cfg_images_dir}/finder.ico
  ${_cfg_images_dir}/hand.cur ${_cfg_images_dir}/pick.cur)
add_custom_command(
  OUTPUT ${_cfg_images}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/res/make_images.py ${_cfg_images_dir}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/res/make_images.py
  COMMENT "Drawing the configuration program's icons and cursors"
  VERBATIM)
add_custom_target(vorlix_cfg_images DEPENDS ${_cfg_images})

add_library(vorlix_cfg_resources OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/res/vorlix_cfg.rc)
target_include_directories(vorlix_cfg_resources PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/res ${_cfg_images_dir})
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/res/vorlix_cfg.rc PROPERTIES
  OBJECT_DEPENDS "${_cfg_images};${CMAKE_CURRENT_SOURCE_DIR}/res/resource.h;${CMAKE_CURRENT_SOURCE_DIR}/res/vorlix_cfg.manifest")
add_dependencies(vorlix_cfg_resources vorlix_cfg_images)

add_executable(vorlix_cfg WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp $<TARGET_OBJECTS:vorlix_cfg_resources>)
target_link_libraries(vorlix_cfg PRIVATE vorlix_cfg_lib)
target_link_options(vorlix_cfg PRIVATE -municode)
vorlix_windows_program(vorlix_cfg)
vorlix_ship(vorlix_cfg)
