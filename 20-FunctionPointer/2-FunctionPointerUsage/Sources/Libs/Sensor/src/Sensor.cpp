#include "Sensor.h"

#include <cstdlib>

void Sensor_Init(Sensor* sensor, uint8_t minn, uint8_t maxx, Sensor_Callback cb)
{
    // The window is stored as given: a window that can never alarm is the caller's choice.
    sensor->value = 0;
    sensor->max = maxx;
    sensor->min = minn;
    sensor->cb = cb;
}

uint8_t Sensor_GetValue(Sensor* sensor)
{
    return sensor->value;
}

void Sensor_Routine(Sensor* sensor)
{
    // There is no real sensor here: the pseudo-random generator stands in for it.
    sensor->value = static_cast<uint8_t>(rand() % 100);

    // A sensor without a callback still takes its reading; it just has no one to tell.
    if (sensor->cb != nullptr && sensor->min < sensor->value && sensor->value < sensor->max) {
        sensor->cb(sensor->value);
    }
}
