# Shows dest right after arrayCpy has copied src into it.
#   gdb -batch -x array-copy.gdb <build>/bin/array-copy
# The same file serves a program already started on a board (gdb's "target remote" first).
set pagination off
break arrayCpy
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
