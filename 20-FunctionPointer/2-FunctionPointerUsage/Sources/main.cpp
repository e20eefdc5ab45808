// Callbacks: each sensor carries a pointer to its own alarm function, and the library calls it
// without knowing what it does.
#include <cstddef>
#include <cstdio>

#include "Sensor.h"

void Sensor_AlarmCallback1(uint8_t value)
{
    printf("Sensor1 ALARM!!!, value: %d\n", value);
}

void Sensor_AlarmCallback2(uint8_t value)
{
    printf("Sensor2 ALARM!!!, value: %d\n", value);
}

int main()
{
    size_t retry = 10;
    Sensor sensor1;
    Sensor sensor2;

    Sensor_Init(&sensor1, 10, 90, Sensor_AlarmCallback1);
    Sensor_Init(&sensor2, 50, 99, Sensor_AlarmCallback2);

    // retry-- tests the count before it goes down: exactly ten passes.
    while (retry--) {
        Sensor_Routine(&sensor1);
        Sensor_Routine(&sensor2);
    }

    return 0;
}
