# Shows dest right after arrayCpy has copied src into it.
#   gdb -batch -x array-copy.gdb <build>/bin/array-copy
# The same file serves a program already started on a board (gdb's "target remote" first).
set pagination off
# A temporary breakpoint: it stops once, on the way in, and finish then runs the whole copy.
tbreak arrayCpy
if $_thread == 0
  run
else
  continue
end
# Let arrayCpy run to its end; gdb stops back in main, where dest lives.
finish
echo \ndest after the copy:\n
print dest
print src
