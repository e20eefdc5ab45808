// The alarm library with readings the test chooses, and the program around it.
#include "main.cpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_rand.h"

namespace {

std::vector<int> alarms;

void recordAlarm(uint8_t value)
{
    alarms.push_back(value);
}

// One poll of a fresh sensor with window (minn, maxx) on a generator that yields `drawn`.
struct Poll {
    uint8_t minn;
    uint8_t maxx;
    int drawn;
    bool alarms;
};

const Poll polls[] = {
    {10, 90, 10, false}, {10, 90, 11, true},  {10, 90, 89, true},    {10, 90, 90, false},
    {10, 90, 0, false},  {10, 90, 99, false}, {10, 90, 50, true},    {50, 99, 50, false},
    {50, 99, 51, true},  {50, 99, 98, true},  {50, 99, 99, false},   {10, 90, 1050, true},
    {10, 90, 12399, false}, {10, 11, 10, false}, {10, 11, 11, false}, {20, 20, 20, false},
    {60, 30, 45, false}, {40, 100, 99, true}, {40, 255, 41, true},   {40, 255, 40, false},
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
        EXPECT_EQ(alarms, poll.alarms ? std::vector<int>{reading} : std::vector<int>{});
    }
}

TEST(SensorLibrary, InitStoresTheWindowAndStartsAtZero)
{
    Sensor sensor;
    sensor.value = 77;
    Sensor_Init(&sensor, 30, 20, recordAlarm);
    EXPECT_EQ(Sensor_GetValue(&sensor), 0);
    EXPECT_EQ(sensor.min, 30);
    EXPECT_EQ(sensor.max, 20);
    EXPECT_EQ(sensor.cb, &recordAlarm);
}

TEST(SensorLibrary, ANullCallbackStillTakesTheReading)
{
    Sensor sensor;
    Sensor_Init(&sensor, 10, 90, nullptr);
    const int drawn = 50;
    scriptRand(&drawn, 1);
    Sensor_Routine(&sensor);
    EXPECT_EQ(Sensor_GetValue(&sensor), 50);
}

namespace {

std::string runProgram(const int* readings, size_t count)
{
    scriptRand(readings, count);
    testing::internal::CaptureStdout();
    EXPECT_EQ(lessonMain(), 0);
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(SensorAlarmsProgram, TwentyReadingsAlternatelyEachJudgedByItsOwnSensor)
{
    // sensor1, sensor2 for each of the ten passes.
    const int readings[20] = {50, 50, 11, 99, 89, 51, 10, 98, 90, 1050, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(runProgram(readings, 20),
              "Sensor1 ALARM!!!, value: 50\n"
              "Sensor1 ALARM!!!, value: 11\n"
              "Sensor1 ALARM!!!, value: 89\n"
              "Sensor2 ALARM!!!, value: 51\n"
              "Sensor2 ALARM!!!, value: 98\n");
    EXPECT_EQ(scriptedLeft(), 0U);
}

TEST(SensorAlarmsProgram, ReadingsOfZeroPrintNothing)
{
    const int readings[21] = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000,
                              1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 55};
    EXPECT_EQ(runProgram(readings, 21), "");
    EXPECT_EQ(scriptedLeft(), 1U) << "the program draws exactly twenty readings";
}
