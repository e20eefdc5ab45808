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
# Each record under its own name: output prints it as print does, without gdb's "$1 = ". (A
# blank at the end of an echo would be dropped: \040 is that blank.)
echo \nthe table after Student_Init:\n
echo student[0] =\040
output student[0]
echo \nstudent[3] =\040
output student[3]
echo \nstudent[9] =\040
output student[9]
echo \n
# To gdb a uint8_t is a character type, shown as a number and a character: say so.
echo (age is a uint8_t, which gdb treats as a character: after the number comes the character with that code, in octal; 18 '\\022' is simply 18)\n
# What gdb says as it leaves the program is of no interest either.
set logging enabled on
