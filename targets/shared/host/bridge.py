"""The copy loop of the course's gdb bridges (gdb-stub.py beside this file, for the emulators, and
targets/windows/gdb-server.py, for Wine's gdbserver.exe): gdb's "target remote | <bridge>" talks
on the bridge's standard input and output, the gdb stub on a socket, and relay() passes the bytes
on between the two, both ways, until either side ends.

Beside the two, a bridge may read the program's own streams (a board's serial line, the program's
output under Wine): a Side of its own says which descriptors those are and what to do with what
they hold, and it reads them before each answer of the stub is passed on to gdb, so that what the
program wrote before it stopped is there when gdb sees the stop. It may also change an answer on
its way, or add one of its own (a board's end, which no stub reports)."""
import os
import selectors
import time

# How long gdb may still talk once the stub has closed its socket (hear_out_gdb).
GDB_LAST_WORDS = 5


class Side:
    """What a bridge does beside the copying; this one, nothing."""

    def descriptors(self):
        """The descriptors to read beside gdb's pipe and the stub (the program's streams)."""
        return []

    def from_gdb(self, data):
        """gdb has sent `data` to the stub."""

    def to_gdb(self, data):
        """The stub's answer `data` (b"" once it has closed its socket), about to go to gdb: what
        goes there instead."""
        return data

    def read(self, descriptor):
        """`descriptor` has something to read: whether it stays open."""
        return False

    def own_words(self):
        """Bytes of the bridge's own for gdb, now (b"" for none)."""
        return b""


def relay(stub, side=None):
    """gdb's pipe (this process's standard input and output) to the stub's socket and back, until
    one of them closes, with `side` (a Side) beside them."""
    side = side or Side()
    selector = selectors.DefaultSelector()
    selector.register(0, selectors.EVENT_READ)
    selector.register(stub, selectors.EVENT_READ)
    for descriptor in side.descriptors():
        selector.register(descriptor, selectors.EVENT_READ)
    while True:
        for key, _ in selector.select():
            if key.fileobj == 0:
                data = os.read(0, 65536)
                if not data:
                    return
                side.from_gdb(data)
                stub.sendall(data)
            elif key.fileobj == stub:
                data = side.to_gdb(stub.recv(65536))
                if not data:
                    hear_out_gdb()
                    return
                os.write(1, data)
            elif not side.read(key.fileobj):
                selector.unregister(key.fileobj)  # the program's side has gone
            words = side.own_words()
            if words:
                os.write(1, words)


def hear_out_gdb():
    """Once the stub has closed its socket, what gdb still sends, until gdb closes its pipe or for
    GDB_LAST_WORDS seconds: the stub's last packet is often "the program has exited", and gdb
    acknowledges it before it reads it. A pipe closed before that write fails it, and gdb then
    takes the target for lost, not for ended, and knows no exit status."""
    deadline = time.monotonic() + GDB_LAST_WORDS
    selector = selectors.DefaultSelector()
    selector.register(0, selectors.EVENT_READ)
    while (left := deadline - time.monotonic()) > 0:
        if selector.select(left) and not os.read(0, 65536):
            return
