# Shows dest before arrayCpy copies src into it, and right after.
#   gdb -batch -x array-copy.gdb <build>/bin/array-copy
# The same file serves a program already started on a board (gdb's "target remote" first).
set pagination off
# What gdb says on the way (where it stops, that the program runs) goes to /dev/null, so that
# what is printed is the lesson's memory; "set logging enabled off" lets gdb speak again.
set logging file /dev/null
set logging redirect on
# Without debug information (a build without -g) gdb knows no dest or src to show.
python gdb.set_convenience_variable("debugInfo", gdb.lookup_global_symbol("main") is not None)
if !$debugInfo
  echo array-copy.gdb: this build has no debug information; use a Debug build (cmake --preset default)\n
  quit 1
end
# An optimising build may drop the copy altogether: nothing reads dest afterwards. With the call
# gone, a linker that leaves out what nothing calls (a board's) drops arrayCpy itself.
python gdb.set_convenience_variable("copies", gdb.lookup_global_symbol("arrayCpy") is not None)
if !$copies
  echo array-copy.gdb: this build never calls arrayCpy (the optimiser removed the copy); use a Debug build (cmake --preset default)\n
  quit 1
end
set logging enabled on
# A temporary breakpoint: it stops once, on the way in, and finish then runs the whole copy.
tbreak arrayCpy
if $_thread == 0
  run
else
  continue
end
set logging enabled off
# Elsewhere the program ends without calling it.
if !$_isvoid($_exitcode)
  echo array-copy.gdb: this build never calls arrayCpy (the optimiser removed the copy); use a Debug build (cmake --preset default)\n
  quit 1
end
# dest lives in main, one frame up from arrayCpy.
set logging enabled on
up
set logging enabled off
# Each value under its own name: output prints it as print does, without gdb's "$1 = ". (A
# blank at the end of an echo would be dropped: \040 is that blank.)
echo \ndest before the copy (never set, so whatever was there) =\040
output dest
echo \n
# Back into arrayCpy, and let it run to its end; gdb stops back in main.
set logging enabled on
down
finish
set logging enabled off
echo \ndest after the copy =\040
output dest
echo \nsrc =\040
output src
echo \n
# What gdb says as it leaves the program is of no interest either.
set logging enabled on
