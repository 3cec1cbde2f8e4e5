// Boost.JSON built from its headers with the fuzzer's instrumentation.
#include <boost/json/src.hpp>
