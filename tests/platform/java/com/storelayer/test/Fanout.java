package com.storelayer.test;

import java.util.ArrayList;
import java.util.List;

/** Runs one event from many Java threads at once, for the listener tests. */
final class Fanout {
    private Fanout() {}

    /** One event as thread `id` sends it; a RuntimeException counts as a failure. */
    interface Event {
        void send(int id);
    }

    /** Sends `perThread` events from each of `threads` threads named `prefix`-N; the failures. */
    static int fromThreads(String prefix, int threads, final int perThread, final Event event)
            throws InterruptedException {
        final List<Thread> started = new ArrayList<Thread>();
        final int[] failures = {0};
        for (int t = 0; t < threads; t++) {
            final int id = t;
            Thread thread = new Thread(new Runnable() {
                @Override
                public void run() {
                    for (int i = 0; i < perThread; i++) {
                        try {
                            event.send(id);
                        } catch (RuntimeException e) {
                            synchronized (failures) {
                                failures[0]++;
                            }
                        }
                    }
                }
            }, prefix + "-" + t);
            thread.start();
            started.add(thread);
        }
        for (Thread thread : started) thread.join();
        return failures[0];
    }
}
