# Does what VS Code does for a lesson folder's .vscode: runs the commands of the default build
# task (after the tasks it depends on), then starts the launch configuration's program in gdb.
#   cmake -DROOT=<course root> -DLESSON=<lesson folder, relative> -DWORK=<scratch> -DGDB=<gdb>
#         -DBOARD=<cmake/cortex-m3/board-command.cmake> -P check_vscode.cmake
# The lesson folder is copied, with the course's cmake/ beside it as in the tree, so that the
# build it makes stays out of the sources.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK}")
file(COPY "${ROOT}/cmake" DESTINATION "${WORK}")
get_filename_component(parent "${WORK}/${LESSON}" DIRECTORY)
file(COPY "${ROOT}/${LESSON}" DESTINATION "${parent}" PATTERN "build" EXCLUDE)
set(folder "${WORK}/${LESSON}")

# Reads a JSON file; string(JSON) fails the script on JSON that is not valid.
function(read_json variable file)
  file(READ "${file}" text)
  string(JSON type ERROR_VARIABLE error TYPE "${text}")
  if(error)
    message(FATAL_ERROR "${file} is not valid JSON: ${error}")
  endif()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

function(expand variable value)
  string(REPLACE "\${workspaceFolder}" "${folder}" value "${value}")
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

read_json(tasks "${folder}/.vscode/tasks.json")
read_json(launch "${folder}/.vscode/launch.json")

# find_task(<variable> <label>): the task's index in tasks.json, or fails the check.
function(find_task variable label)
  string(JSON count LENGTH "${tasks}" tasks)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON this GET "${tasks}" tasks ${i} label)
    if(this STREQUAL label)
      set(${variable} ${i} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "tasks.json has no task labelled ${label}")
endfunction()

# run_task(<label>): the tasks it depends on first, then its own command.
function(run_task label)
  find_task(i "${label}")
  string(JSON depends ERROR_VARIABLE none GET "${tasks}" tasks ${i} dependsOn)
  if(NOT none)
    string(JSON n LENGTH "${depends}")
    math(EXPR n "${n} - 1")
    foreach(j RANGE ${n})
      string(JSON dependency GET "${depends}" ${j})
      run_task("${dependency}")
    endforeach()
  endif()
  string(JSON command GET "${tasks}" tasks ${i} command)
  set(arguments "")
  string(JSON n LENGTH "${tasks}" tasks ${i} args)
  math(EXPR n "${n} - 1")
  foreach(j RANGE ${n})
    string(JSON argument GET "${tasks}" tasks ${i} args ${j})
    expand(argument "${argument}")
    list(APPEND arguments "${argument}")
  endforeach()
  message(STATUS "task ${label}: ${command} ${arguments}")
  execute_process(COMMAND "${command}" ${arguments} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "task ${label} failed: ${status}")
  endif()
endfunction()

# The default build task, as Ctrl+Shift+B runs it.
string(JSON count LENGTH "${tasks}" tasks)
math(EXPR last "${count} - 1")
set(build "")
foreach(i RANGE ${last})
  string(JSON default ERROR_VARIABLE none GET "${tasks}" tasks ${i} group isDefault)
  if(NOT none AND default)
    string(JSON build GET "${tasks}" tasks ${i} label)
  endif()
endforeach()
if(NOT build)
  message(FATAL_ERROR "tasks.json has no default build task")
endif()
run_task("${build}")

# Every configure task names its generator, so that CMake Tools or a Visual Studio on the
# student's machine builds the same way.
string(JSON count LENGTH "${tasks}" tasks)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON command GET "${tasks}" tasks ${i} command)
  string(JSON arguments ERROR_VARIABLE none GET "${tasks}" tasks ${i} args)
  if(command STREQUAL "cmake" AND arguments MATCHES "\"-S\"" AND NOT arguments MATCHES "\"-G\",[ \t\n]*\"Ninja\"")
    string(JSON label GET "${tasks}" tasks ${i} label)
    message(FATAL_ERROR "tasks.json: the task ${label} configures without naming the generator (-G Ninja)")
  endif()
endforeach()

# Every launch configuration: its pre-launch task is a real task, and it says what to do on
# Windows (the .exe, MinGW's gdb) and on macOS.
string(JSON count LENGTH "${launch}" configurations)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${launch}" configurations ${i} name)
  string(JSON task GET "${launch}" configurations ${i} preLaunchTask)
  find_task(index "${task}")
  foreach(system windows osx)
    string(JSON settings ERROR_VARIABLE none GET "${launch}" configurations ${i} ${system})
    if(none)
      message(FATAL_ERROR "launch.json: \"${name}\" has no ${system} settings")
    endif()
  endforeach()
  string(JSON windows_program ERROR_VARIABLE none GET "${launch}" configurations ${i} windows program)
  if(NOT none AND NOT windows_program MATCHES "\\.exe$")
    message(FATAL_ERROR "launch.json: \"${name}\" runs ${windows_program} on Windows, not an .exe")
  endif()
  # A configuration that debugs the board: its task starts the board as the course does, with
  # the gdb stub on the port the configuration connects to, and the image it loads.
  string(JSON server ERROR_VARIABLE none GET "${launch}" configurations ${i} miDebuggerServerAddress)
  if(NOT none)
    string(JSON program GET "${launch}" configurations ${i} program)
    string(JSON start GET "${tasks}" tasks ${index} command)
    include("${BOARD}")
    list(JOIN COURSE_BOARD_ARGUMENTS " " board)
    string(REGEX REPLACE ".*:" "" port "${server}")
    string(FIND "${start}" "qemu-system-arm ${board} -S -gdb tcp::${port} -kernel ${program}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "tasks.json: \"${task}\" does not start the course's board, with its gdb "
        "stub on port ${port} and ${program}:\n  ${start}\nexpected qemu-system-arm ${board} "
        "-S -gdb tcp::${port} -kernel ${program}")
    endif()
  endif()
endforeach()

# The first launch configuration, as F5 starts it on this machine: its pre-launch task builds,
# and gdb runs the program with the configuration's own breakpoints. One that stops somewhere
# must stop at main's return (where the lesson's memory is complete); one without runs to its
# end from a stop in main.
string(JSON type GET "${launch}" configurations 0 type)
string(JSON mode GET "${launch}" configurations 0 MIMode)
string(JSON task GET "${launch}" configurations 0 preLaunchTask)
string(JSON program GET "${launch}" configurations 0 program)
expand(program "${program}")
if(NOT type STREQUAL "cppdbg" OR NOT mode STREQUAL "gdb")
  message(FATAL_ERROR "launch.json: expected a cppdbg configuration with MIMode gdb")
endif()
run_task("${task}")
if(NOT EXISTS "${program}")
  message(FATAL_ERROR "launch.json's program ${program} was not built")
endif()
set(breaks "")
string(JSON count LENGTH "${launch}" configurations 0 setupCommands)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON text GET "${launch}" configurations 0 setupCommands ${i} text)
  if(text MATCHES "^-break-insert")
    # The launch sends it to gdb's machine interface; from the console it goes the same way.
    list(APPEND breaks -ex "interpreter-exec mi \"${text}\"")
  endif()
endforeach()
if(breaks)
  execute_process(COMMAND "${GDB}" -nx -batch ${breaks} -ex run "${program}"
    WORKING_DIRECTORY "${folder}" OUTPUT_VARIABLE session RESULT_VARIABLE status)
  if(NOT session MATCHES "main \\(\\) at [^\n]*main\\.cpp:[0-9]+\n[0-9]+[ \t]+return 0;")
    message(FATAL_ERROR "gdb did not stop at main's return:\n${session}")
  endif()
else()
  execute_process(COMMAND "${GDB}" -nx -batch -ex "break main" -ex run -ex continue "${program}"
    OUTPUT_VARIABLE session RESULT_VARIABLE status)
  if(NOT session MATCHES "Breakpoint 1, main \\(\\)" OR NOT session MATCHES "exited normally")
    message(FATAL_ERROR "gdb did not stop in main and run the program to its end:\n${session}")
  endif()
endif()
