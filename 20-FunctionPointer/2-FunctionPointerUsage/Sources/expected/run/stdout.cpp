// Prints what sensor-alarms must print on this target, worked out apart from the lesson's code:
// twenty draws from the target's own generator, seeded with 1 (where a generator that is never
// seeded starts), taken alternately for sensor 1 (window 10..90) and sensor 2 (window 50..99).
#include <cstdio>
#include <cstdlib>

int main()
{
    srand(1); // NOLINT(cert-msc32-c,cert-msc51-cpp): the very sequence the program sees
    for (int pass = 0; pass < 10; pass++) {
        int reading = rand() % 100;
        if (10 < reading && reading < 90) {
            printf("Sensor1 ALARM!!!, value: %d\n", reading);
        }
        reading = rand() % 100;
        if (50 < reading && reading < 99) {
            printf("Sensor2 ALARM!!!, value: %d\n", reading);
        }
    }
    return 0;
}
