# The packages that the lock file pins (playwright-core, axe-core) must run on the oldest Node.js a
# student's machine installs: Debian 12's nodejs, 18. A machine with a newer node (NodeSource's,
# as on some CI machines) runs the browser tests with any version, so only this check sees a pin
# that a student's Debian would refuse ("Playwright requires Node.js 20 or higher").
#   cmake -DLOCK=<package-lock.json> -P check_node_engine.cmake
cmake_minimum_required(VERSION 3.20)
set(oldest 18)
file(READ "${LOCK}" lock)
foreach(package IN ITEMS playwright-core axe-core)
  string(JSON engine ERROR_VARIABLE error GET "${lock}" packages "node_modules/${package}" engines node)
  if(error)
    message(FATAL_ERROR "${LOCK} says no Node.js version for ${package}: ${error}")
  endif()
  if(NOT engine MATCHES "^>= *([0-9]+)$")
    message(FATAL_ERROR "${LOCK}: ${package} asks for Node.js \"${engine}\", which this check cannot read")
  endif()
  if(CMAKE_MATCH_1 GREATER oldest)
    message(FATAL_ERROR "${LOCK}: ${package} asks for Node.js ${engine}, but Debian 12 has Node.js ${oldest}: "
      "pin a ${package} that runs on ${oldest} in tests/walks/package.json and run npm install --package-lock-only")
  endif()
  message(STATUS "${package} asks for Node.js ${engine}: Debian 12's ${oldest} runs it")
endforeach()
