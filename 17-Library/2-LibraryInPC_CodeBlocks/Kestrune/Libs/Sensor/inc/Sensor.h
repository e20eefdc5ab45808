#ifndef SENSOR_H
#define SENSOR_H

// The whole public face of the library: the program sees this declaration, never the code.
void Sensor_SayHello();

#endif
