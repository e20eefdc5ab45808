# The memory walk of sensor-alarms (walks/walk.py says what a description may hold): each sensor
# record holds its window and a pointer to its own alarm function; Sensor_Routine calls through
# that pointer when a reading falls strictly inside the window.
SCREENSHOT = ("sensor->cb(sensor->value);", 1)

TEST = "if (sensor->cb != nullptr"


def readings(w):
    """Each reading as Sensor_Routine tests it: (which sensor, value, min, max, alarmed)."""
    found = []
    stops = w.all_at(TEST)
    for n, index in enumerate(stops):
        pointer = w.number(index, "sensor", function="Sensor_Routine")
        which = "sensor1" if pointer == w.address(index, "sensor1", "main") else "sensor2"
        numbers = [w.number(index, which, field, "main") for field in ("value", "min", "max")]
        end = stops[n + 1] if n + 1 < len(stops) else w.last
        alarmed = any((w.function(i) or "").startswith("Sensor_AlarmCallback") for i in range(index, end))
        found.append((which, *numbers, alarmed))
    return found


PROMISES = [
    ("each sensor's cb points at its own alarm function",
     lambda w: (w.value(w.at("while (retry--)"), "sensor1", "cb"),
                w.value(w.at("while (retry--)"), "sensor2", "cb"))
     == ("Sensor_AlarmCallback1", "Sensor_AlarmCallback2")),
    ("the windows are 10..90 and 50..99",
     lambda w: [(r[2], r[3]) for r in readings(w)[:2]] == [(10, 90), (50, 99)]),
    ("twenty readings, sensor1 and sensor2 in turn",
     lambda w: [r[0] for r in readings(w)] == ["sensor1", "sensor2"] * 10),
    ("every reading lies in 0 to 99", lambda w: all(0 <= r[1] <= 99 for r in readings(w))),
    ("an alarm comes exactly for the readings strictly inside their window",
     lambda w: all(r[4] == (r[2] < r[1] < r[3]) for r in readings(w))),
    ("one alarm line is printed for each alarm",
     lambda w: w.output(w.last).count("ALARM") == sum(r[4] for r in readings(w))),
]

BROWSER = [
    ("both records set up, each with its own callback", lambda w: w.at("while (retry--)"),
     ["sensor1", "sensor2"]),
    ("the routine has just stored a reading", lambda w: w.at(TEST, 1), ["sensor", "sensor1"]),
]
