// The alarm library with readings the test chooses, and the program around it.
#include "main.cpp" // NOLINT(bugprone-suspicious-include): the lesson, compiled into the test

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "scripted_rand.h"

namespace {

// A global because the callback receives only the value and has no argument through which a test
// could pass its own list. Entries stay until cleared, so a test that reads it must empty it
// first.
std::vector<int> alarms;

void recordAlarm(uint8_t value)
{
    alarms.push_back(value);
}

// One poll of a fresh sensor: the generator yields `drawn`, the window is (minn, maxx).
struct Poll {
    int drawn;
    uint8_t minn;
    uint8_t maxx;
    // True when the callback must run, exactly once, with the reading drawn % 100.
    bool alarms;
};

// Both bounds are exclusive: with 10..90, 11 and 89 alarm but 10 and 90 do not. Draws above 99 are
// reduced first, so 1050 becomes 50 and alarms, while 12399 becomes 99 and does not. Windows such
// as 10..11, 20..20 or the reversed 60..30 have no number strictly inside, so they stay silent.
const Poll polls[] = {
    {10, 10, 90, false},    {11, 10, 90, true},   {89, 10, 90, true},  {90, 10, 90, false},
    {0, 10, 90, false},     {99, 10, 90, false},  {50, 10, 90, true},  {50, 50, 99, false},
    {51, 50, 99, true},     {98, 50, 99, true},   {99, 50, 99, false}, {1050, 10, 90, true},
    {12399, 10, 90, false}, {10, 10, 11, false},  {11, 10, 11, false}, {50, 50, 51, false},
    {51, 50, 51, false},    {20, 20, 20, false},  {45, 60, 30, false}, {99, 40, 100, true},
    {41, 40, 255, true},    {40, 40, 255, false},
};

} // namespace

TEST(SensorLibrary, AlarmsOnlyStrictlyInsideTheWindowWithTheReading)
{
    for (const Poll& poll : polls) {
        SCOPED_TRACE("window " + std::to_string(poll.minn) + ".." + std::to_string(poll.maxx) +
                     ", drawn " + std::to_string(poll.drawn));
        Sensor sensor;
        Sensor_Init(&sensor, poll.minn, poll.maxx, recordAlarm);
        alarms.clear();
        scriptRand(&poll.drawn, 1);

        Sensor_Routine(&sensor);

        const int reading = poll.drawn % 100;
        EXPECT_EQ(Sensor_GetValue(&sensor), reading);
        // Comparing the whole list catches a missing alarm, a repeated one and a wrong value
        // alike.
        EXPECT_EQ(alarms, poll.alarms ? std::vector<int>{reading} : std::vector<int>{});
    }
}

TEST(SensorLibrary, InitStoresTheWindowAndStartsAtZero)
{
    Sensor sensor;
    // Starts away from zero, so the check below passes only if Sensor_Init writes the field.
    sensor.value = 77;
    // The minimum is above the maximum on purpose: the bounds must be stored as given, not
    // swapped.
    Sensor_Init(&sensor, 30, 20, recordAlarm);
    EXPECT_EQ(Sensor_GetValue(&sensor), 0);
    EXPECT_EQ(sensor.min, 30);
    EXPECT_EQ(sensor.max, 20);
    EXPECT_EQ(sensor.cb, &recordAlarm);
}

TEST(SensorLibrary, ANullCallbackStillTakesTheReading)
{
    Sensor sensor;
    // 50 lies inside this window, so the poll reaches the case where an alarm is due but there is
    // no callback to call.
    Sensor_Init(&sensor, 10, 90, nullptr);
    const int drawn = 50;
    scriptRand(&drawn, 1);
    Sensor_Routine(&sensor);
    EXPECT_EQ(Sensor_GetValue(&sensor), 50);
}

namespace {

// The script must be laid out before lessonMain runs, since the program draws from it.
std::string runProgram(const int* readings, size_t count)
{
    scriptRand(readings, count);
    int status = -1;
    const Printed printed = onConsole([&status] { status = lessonMain(); });
    EXPECT_EQ(status, 0);
    return printed.out;
}

} // namespace

// Even positions go to sensor1 and odd ones to sensor2. The last pair with nonzero draws is 90 and
// 1050: 90 sits on sensor1's upper bound, and 1050 gives 50, sensor2's lower bound, so neither
// prints.
TEST(SensorAlarmsProgram, TwentyReadingsAlternatelyEachJudgedByItsOwnSensor)
{
    // sensor1, sensor2 for each of the ten passes.
    const int readings[20] = {50, 50, 11, 99, 89, 51, 10, 98, 90, 1050,
                              0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
    EXPECT_EQ(runProgram(readings, 20), "Sensor1 ALARM!!!, value: 50\n"
                                        "Sensor1 ALARM!!!, value: 11\n"
                                        "Sensor1 ALARM!!!, value: 89\n"
                                        "Sensor2 ALARM!!!, value: 51\n"
                                        "Sensor2 ALARM!!!, value: 98\n");
    EXPECT_EQ(scriptedLeft(), 0U);
}

TEST(SensorAlarmsProgram, ReadingsOfZeroPrintNothing)
{
    // The first twenty numbers are multiples of 100 and read as 0. The 55 would raise an alarm if
    // a further poll drew it.
    const int readings[21] = {0,    100,  200,  300,  400,  500,  600,  700,  800,  900, 1000,
                              1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 55};
    EXPECT_EQ(runProgram(readings, 21), "");
    EXPECT_EQ(scriptedLeft(), 1U) << "the program draws exactly twenty readings";
}
