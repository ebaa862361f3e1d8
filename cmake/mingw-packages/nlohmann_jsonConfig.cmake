include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnly.cmake)
orvel_header_only_package(nlohmann_json::nlohmann_json nlohmann)
set(nlohmann_json_FOUND TRUE)
