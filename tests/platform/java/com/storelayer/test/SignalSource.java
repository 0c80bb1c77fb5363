package com.storelayer.test;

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
    public static int fireFromThreads(final Signals signals, int threads, int perThread)
            throws InterruptedException {
        return Fanout.fromThreads("signals", threads, perThread, new Fanout.Event() {
            @Override
            public void send(int id) {
                signals.onEvent(id, "t" + id);
            }
        });
    }
}
