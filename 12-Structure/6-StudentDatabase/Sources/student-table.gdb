# Shows records of the student table once Student_Init has filled it.
#   gdb -batch -x student-table.gdb <build>/bin/student-table
# The same file serves a program already started on a board (gdb's "target remote" first).
set pagination off
# What gdb says on the way (where it stops, that the program runs) goes to /dev/null, so that
# what is printed is the lesson's memory; "set logging enabled off" lets gdb speak again.
set logging file /dev/null
set logging redirect on
# Without debug information (a build without -g) gdb knows neither the table nor its records.
python gdb.set_convenience_variable("debugInfo", gdb.lookup_global_symbol("student") is not None)
if !$debugInfo
  echo student-table.gdb: this build has no debug information; use a Debug build (cmake --preset default)\n
  quit 1
end
# Print a name up to its terminating zero, not all 128 bytes of the field.
set print null-stop on
set logging enabled on
tbreak Student_Init
if $_thread == 0
  run
else
  continue
end
set logging enabled off
# An optimising build may fill the table inside main, without calling Student_Init.
if !$_isvoid($_exitcode)
  echo student-table.gdb: the program ended without calling Student_Init (the optimiser put its work into main); use a Debug build (cmake --preset default)\n
  quit 1
end
set logging enabled on
finish
set logging enabled off
echo \nthe table after Student_Init:\n
print student[0]
print student[3]
print student[9]
# What gdb says as it leaves the program is of no interest either.
set logging enabled on
