#include "Sensor.h"

#include <cstdio>

void Sensor_SayHello()
{
    puts("Hello from sensor lib!!!");
}
