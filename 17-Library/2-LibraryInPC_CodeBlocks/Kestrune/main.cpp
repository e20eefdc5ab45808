// A library built apart from the program: main.cpp knows Sensor_SayHello only from Sensor.h,
// and the linker brings in its code from libSensor.a.
#include <cstdio>

#include "Sensor.h"

int main()
{
    puts("Hello world!");
    Sensor_SayHello();
    return 0;
}
