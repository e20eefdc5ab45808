# What the run case holds the program to: here on a target with smaller pointers.
include("${LESSON}/expected/run/stdout.cmake")
