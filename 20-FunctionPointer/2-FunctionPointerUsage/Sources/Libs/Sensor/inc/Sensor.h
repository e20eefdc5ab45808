#ifndef SENSOR_H
#define SENSOR_H

#include <cstdint>

// What the sensor calls when a reading falls inside its alarm window. The library only stores
// and calls this pointer; what an alarm does is up to the program that hands it over.
typedef void (*Sensor_Callback)(uint8_t value);

// One sensor. The caller owns the record (usually a local variable) and passes its address
// to every function below; the library keeps no state of its own.
typedef struct {
    uint8_t value;      // last reading, 0 to 99; 0 until the first poll
    uint8_t min;        // lower edge of the alarm window, exclusive
    uint8_t max;        // upper edge of the alarm window, exclusive
    Sensor_Callback cb; // called with the reading when min < value < max
} Sensor;

void Sensor_Init(Sensor* sensor, uint8_t minn, uint8_t maxx, Sensor_Callback cb);
uint8_t Sensor_GetValue(Sensor* sensor);
void Sensor_Routine(Sensor* sensor);

#endif
