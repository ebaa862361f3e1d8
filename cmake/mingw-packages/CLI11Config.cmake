include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnly.cmake)
orvel_header_only_package(CLI11::CLI11 CLI)
set(CLI11_FOUND TRUE)
