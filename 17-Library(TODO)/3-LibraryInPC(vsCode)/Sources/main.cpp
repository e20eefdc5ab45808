// A library built apart from the program: main.cpp knows Sensor_SayHello only from Sensor.h,
// and the linker brings in its code from libSensor.a.
#include <cstdio>

#include "Sensor.h"

int main()
{
    Sensor_SayHello();
    puts("Hello World!");
    return 0;
}
