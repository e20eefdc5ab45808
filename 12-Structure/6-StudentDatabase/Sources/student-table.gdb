# Shows records of the student table once Student_Init has filled it.
#   gdb -batch -x student-table.gdb <build>/bin/student-table
# The same file serves a program already started on a board (gdb's "target remote" first).
set pagination off
# Without debug information (a build without -g) gdb knows neither the table nor its records.
python gdb.set_convenience_variable("debugInfo", gdb.lookup_global_symbol("student") is not None)
if !$debugInfo
  echo student-table.gdb: this build has no debug information; use a Debug build (cmake --preset default)\n
  quit 1
end
# Print a name up to its terminating zero, not all 128 bytes of the field.
set print null-stop on
tbreak Student_Init
if $_thread == 0
  run
else
  continue
end
# An optimising build may fill the table inside main, without calling Student_Init.
if !$_isvoid($_exitcode)
  echo student-table.gdb: the program ended without calling Student_Init (the optimiser put its work into main); use a Debug build (cmake --preset default)\n
  quit 1
end
finish
echo \nthe table after Student_Init:\n
print student[0]
print student[3]
print student[9]
