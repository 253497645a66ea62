# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi on an X display it reaches over the network, as the programs of a thin client's server
(LTSP, X2Go, ssh -X) reach each pupil's screen: here a display on 127.0.0.1 that forwards each
connection to the test's Xvfb, whose shared memory (MIT-SHM) a TCP connection cannot carry. The
window shows its task and answers a click, whichever way the display is named."""

import socket
import threading

import pytest

from helpers import NotYet, Retry, ends, running, settled_shot, step
from window import LIME, Look
from xsession import Program


class TcpDisplay:
    """A display on a loopback address (127.0.0.1 or ::1) in front of the X server: every
    connection to it is forwarded to the server's local socket, byte for byte, as ssh -X forwards
    one. number: its display number (the port less 6000)."""

    def __init__(self, server, address="127.0.0.1"):
        self.address = address
        self.socket_path = "/tmp/.X11-unix/X%s" % server.name.lstrip(":")
        self.listener = None
        self.connections = []
        self.lock = threading.Lock()

    def __enter__(self):
        for number in range(100, 1000):
            listener = socket.socket(socket.AF_INET6 if ":" in self.address else socket.AF_INET, socket.SOCK_STREAM)
            try:
                listener.bind((self.address, 6000 + number))
            except OSError:
                listener.close()
                continue
            self.listener, self.number = listener, number
            break
        else:
            raise AssertionError("no free port for a display from 6100 to 6999")
        self.listener.listen(8)
        threading.Thread(target=self.accept, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.listener.close()
        with self.lock:
            for connection in self.connections:
                connection.close()

    def accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                server.connect(self.socket_path)
            except OSError:
                client.close()
                server.close()
                continue
            with self.lock:
                self.connections += [client, server]
            for source, target in ((client, server), (server, client)):
                threading.Thread(target=self.pump, args=(source, target), daemon=True).start()

    @staticmethod
    def pump(source, target):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                target.sendall(data)
            target.shutdown(socket.SHUT_WR)
        except OSError:
            pass


# How a display over the network is named: by its address, by a host name, by the protocol
# (tcp, or inet and inet6, which say the address family too); and the address it listens on.
NAMES = [
    ("address", "127.0.0.1:%d", "127.0.0.1"),
    ("host-name", "localhost:%d", "127.0.0.1"),
    ("protocol", "tcp/127.0.0.1:%d", "127.0.0.1"),
    ("protocol-inet", "inet/127.0.0.1:%d", "127.0.0.1"),
    ("protocol-inet6", "inet6/[::1]:%d", "::1"),
]


def showing(program, facts, check, before=None):
    """The client area once it passes the check on a Look. What the X server sends drobi may
    still be on its way through the forwarder when drobi is idle and the window holds still, so
    a look that fails the check is not yet a wrong one."""
    shot = settled_shot(program, before)
    try:
        check(Look(shot, facts))
    except AssertionError as error:
        raise NotYet(str(error)) from None
    return shot


@pytest.mark.parametrize("name,address", [n[1:] for n in NAMES], ids=[n[0] for n in NAMES])
def test_window_drawn_and_answering_over_the_network(desktop, drobi, facts, references, folder, name, address):
    right = facts.answer(1)
    with TcpDisplay(desktop, address) as remote:
        program = Program(drobi, desktop, folder, env={"DISPLAY": name % remote.number})
        with running(program):
            shot = step("task 1 drawn", Retry(10), showing, program, facts, lambda look: look.task(1, references))
            shot.save(folder / "task1.png", compress_level=1)
            program.click(*facts.centre("k%d" % right))
            shot = step("the right answer's lime bar", Retry(5), showing, program, facts,
                        lambda look: look.bar(right, LIME), shot)
            shot.save(folder / "answered.png", compress_level=1)
            program.close_through_window_manager()
            ends(program, "closing through the window manager", 3.0)
