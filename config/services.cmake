# Error type and its reporting pieces of the framework, the single-instance guard and the service
# controller, all in the configuration program's library.
target_sources(vorlix_cfg_lib PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/exception.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/message_box.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/string_resource.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/sync_objects.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mfc_generic_exception.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/instance_guard.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/service_controller.cpp)

