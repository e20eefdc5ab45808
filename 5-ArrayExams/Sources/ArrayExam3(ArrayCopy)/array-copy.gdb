# Shows dest right after arrayCpy has copied src into it.
#   gdb -batch -x array-copy.gdb <build>/bin/array-copy
# The same file serves a program already started on a board (gdb's "target remote" first).
set pagination off
# Without debug information (a build without -g) gdb knows no dest or src to show.
python gdb.set_convenience_variable("debugInfo", gdb.lookup_global_symbol("arrayCpy") is not None)
if !$debugInfo
  echo array-copy.gdb: this build has no debug information; use a Debug build (cmake --preset default)\n
  quit 1
end
# A temporary breakpoint: it stops once, on the way in, and finish then runs the whole copy.
tbreak arrayCpy
if $_thread == 0
  run
else
  continue
end
# An optimising build may drop the copy altogether: nothing reads dest afterwards.
if !$_isvoid($_exitcode)
  echo array-copy.gdb: the program ended without calling arrayCpy (the optimiser removed the copy); use a Debug build (cmake --preset default)\n
  quit 1
end
# Let arrayCpy run to its end; gdb stops back in main, where dest lives.
finish
echo \ndest after the copy:\n
print dest
print src
