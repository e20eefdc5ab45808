"""How the course's runners (run-on-uno, run-emulator) start an emulator: so that it never
outlives them, and sees the standard streams it was meant to see.

A runner is the program a student or a test starts; the emulator is its child. If the runner ends
in any way (its normal end, Ctrl-C, a test's timeout that sends SIGTERM, the terminal closed, its
own parent gone), the emulator must end with it, or it would go on at full speed with nobody to
talk to."""
import ctypes
import os
import signal
import subprocess

PR_SET_PDEATHSIG = 1
INPUT = 3  # the runner's own standard input, as run-python hands it over


def taken(fd):
    """Whether the descriptor was open when the runner started. A closed one is kept taken (by
    /dev/null), so that no pipe of the emulator's gets its number."""
    try:
        os.fstat(fd)
        return True
    except OSError:
        os.dup2(os.open(os.devnull, os.O_RDWR), fd)
        return False


def _die_with_parent(sig):
    """Asks the kernel to send `sig` to this process when its parent ends (Linux; elsewhere the
    signal handlers below are all there is)."""
    try:
        ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, sig, 0, 0, 0)
    except (OSError, AttributeError):
        pass


def follow_parent():
    """This runner ends, taking its emulator with it, when whoever started it ends."""
    # run-python says who that was; started otherwise, the parent is who it is now.
    parent = int(os.environ.get("COURSE_RUNNER_PARENT") or os.getppid())
    _die_with_parent(signal.SIGTERM)
    if os.getppid() != parent:  # it ended before we asked (while Python was starting, say)
        os.kill(os.getpid(), signal.SIGTERM)


def start(command, closed=(), **options):
    """Starts the emulator; the kernel kills it if this runner dies without a word (SIGKILL).
    It starts with the descriptors `closed` closed, as the runner's own were."""

    def prepare():
        _die_with_parent(signal.SIGKILL)
        for fd in closed:
            os.close(fd)

    return subprocess.Popen(command, preexec_fn=prepare, **options)


def stop_with_signals(emulator, signals=(signal.SIGTERM, signal.SIGINT, signal.SIGHUP)):
    """On each of `signals`, stops the emulator and then ends this runner by the same signal,
    so that whoever waits for it sees how it ended, as with a program of this machine."""

    def stop(number, _frame):
        # No wait() here: the runner may be inside wait() already, and what is killed is reaped
        # once the runner has gone.
        emulator.kill()
        end_by(number)

    for number in signals:
        signal.signal(number, stop)


def end_by(number):
    """Ends this process by signal `number`, as if it had not been caught, so that whoever waits
    for it sees how it ended, as with a program of this machine."""
    signal.signal(number, signal.SIG_DFL)
    signal.pthread_sigmask(signal.SIG_UNBLOCK, {number})
    os.kill(os.getpid(), number)
