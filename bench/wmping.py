#!/usr/bin/python3
"""Asks a window the window manager's question, "are you there?" (_NET_WM_PING), every
15 ms, and writes down how long each answer took: the longest the window's program could not
answer is the longest its window stood frozen before a person.

    wmping.py WINDOW-ID OUT-FILE

Each line of OUT-FILE: the time the ping was sent (seconds since the epoch) and the time its
answer came (0 when it never came before the probe was stopped with SIGTERM or SIGINT)."""
import select
import signal
import sys
import time

from Xlib import X, display, protocol

PERIOD = 0.015


def main():
    window_id = int(sys.argv[1], 0)
    out = open(sys.argv[2], "w", buffering=1)
    d = display.Display()
    gone = []
    # A window that is gone ends the probe: what it answered so far is written.
    d.set_error_handler(lambda error, request: gone.append(error))
    root = d.screen().root
    window = d.create_resource_object("window", window_id)
    protocols = d.intern_atom("WM_PROTOCOLS")
    ping = d.intern_atom("_NET_WM_PING")
    # The answer is sent to the root window for the window manager; anyone who listens to the root's
    # own changes hears it too.
    root.change_attributes(event_mask=X.StructureNotifyMask)
    d.sync()

    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    signal.signal(signal.SIGINT, lambda *_: stop.append(1))
    sent = {}
    serial = 1
    next_ping = time.time()
    while not stop and not gone:
        now = time.time()
        if now >= next_ping:
            event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                                 data=(32, [ping, serial, window_id, 0, 0]))
            window.send_event(event, event_mask=0)
            d.flush()
            sent[serial] = now
            serial += 1
            next_ping += PERIOD
            if next_ping < now:
                next_ping = now + PERIOD
        while d.pending_events():
            event = d.next_event()
            if (event.type == X.ClientMessage and event.client_type == protocols
                    and event.data[1][0] == ping):
                number = event.data[1][1]
                if number in sent:
                    out.write("%.4f %.4f\n" % (sent.pop(number), time.time()))
        # Sleep until the next ping or an event, whichever comes first.
        select.select([d.fileno()], [], [], max(0.0, next_ping - time.time()))
    if gone:
        print("wmping: the window %#x is gone" % window_id, file=sys.stderr)
    for number in sorted(sent):
        out.write("%.4f 0\n" % sent[number])
    out.close()


if __name__ == "__main__":
    main()
