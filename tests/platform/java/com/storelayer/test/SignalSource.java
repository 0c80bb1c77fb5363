package com.storelayer.test;

import java.util.ArrayList;
import java.util.List;

/** Java callers of Signals listeners. */
public final class SignalSource {
    private SignalSource() {}

    public static void fire(Signals signals, int code, String text) {
        signals.onEvent(code, text);
    }

    public static void fireAll(Signals signals, Object value) {
        signals.onValues(true, 1L << 40, 0.5f, -2.25);
        signals.onObject(value);
        signals.onText("文本");
        signals.onText(null);
        signals.onNothing();
        signals.onUnbound(7);
    }

    /** Calls onEvent and returns what it threw, or null. */
    public static Throwable fireCatching(Signals signals, int code) {
        try {
            signals.onEvent(code, null);
            return null;
        } catch (Throwable t) {
            return t;
        }
    }

    public static String describe(Signals signals) {
        return signals.getClass().getName() + "," + signals.equals(signals) + ","
                + signals.equals(new Object()) + ","
                + (signals.hashCode() == System.identityHashCode(signals)) + ","
                + signals.toString().startsWith("com.storelayer.test.Signals@");
    }

    /** Fires `perThread` events from each of `threads` Java threads at once. */
    public static int fireFromThreads(final Signals signals, int threads, final int perThread)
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
                            signals.onEvent(id, "t" + id);
                        } catch (RuntimeException e) {
                            synchronized (failures) {
                                failures[0]++;
                            }
                        }
                    }
                }
            }, "signals-" + t);
            thread.start();
            started.add(thread);
        }
        for (Thread thread : started) thread.join();
        return failures[0];
    }
}
