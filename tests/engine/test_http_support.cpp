// tests/CMakeLists.txt compiles only this folder's files into zq_tests_engine, so the dev-server
// helper is built from here. Remove this file once support/DevServer.cpp is in that list.
#include "support/DevServer.cpp"
