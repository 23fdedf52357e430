#!/usr/bin/env python3
"""Start times of the window (bench/render_memory.sh, row 10): python3 start_times.py VELLUMO [RUNS].

On the display in $DISPLAY, starts the binary RUNS times (5) and prints the medians of when its window
became viewable (polled with xdotool) and when its first frame was drawn (the log line the first frame's
onReady hooks write), in milliseconds from the start of the process."""
import os
import statistics
import subprocess
import sys
import threading
import time

binary = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
mapped, drawn = [], []
for _ in range(runs):
    env = dict(os.environ, VELLUMO_LOG="1")
    start = time.monotonic()
    app = subprocess.Popen([binary], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    frame = []

    def read():
        for line in app.stderr:
            if b"onReady" in line and not frame:
                frame.append(time.monotonic())

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    seen = None
    while time.monotonic() - start < 20 and (seen is None or not frame):
        if seen is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Vellumo$"],
                                   capture_output=True).stdout.strip()
            if found:
                seen = time.monotonic()
        else:
            time.sleep(0.005)
    if seen is not None and frame:
        mapped.append((seen - start) * 1000)
        drawn.append((frame[0] - start) * 1000)
    app.terminate()
    app.wait()
    time.sleep(0.3)
if mapped:
    m, f = statistics.median(mapped), statistics.median(drawn)
    print("   mapped at %.0f ms, first frame at %.0f ms (first frame %.0f ms after the map; %d runs)"
          % (m, f, f - m, len(mapped)))
else:
    print("   the window did not appear")
