# Shows records of the student table once Student_Init has filled it.
#   gdb -batch -x student-table.gdb <build>/bin/student-table
# The same file serves a program already started on a board (gdb's "target remote" first).
set pagination off
# Print a name up to its terminating zero, not all 128 bytes of the field.
set print null-stop on
tbreak Student_Init
if $_thread == 0
  run
else
  continue
end
finish
echo \nthe table after Student_Init:\n
print student[0]
print student[3]
print student[9]
