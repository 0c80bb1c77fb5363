package com.storelayer.test;

/** Java callers of listener proxies. */
public final class Events {
    private Events() {}

    public static void fire(Listener listener, int code, String text) {
        listener.onEvent(code, text);
    }

    public static String describe(Listener listener) {
        return listener.count() + "," + listener.ready() + "," + listener.name() + ","
                + listener.equals(listener) + "," + listener.equals(new Object()) + ","
                + (listener.hashCode() == System.identityHashCode(listener)) + ","
                + listener.toString().startsWith("com.storelayer.test.Listener@");
    }

    /** Fires `perThread` events from each of `threads` Java threads at once. */
    public static int fireFromThreads(final Listener listener, int threads, int perThread)
            throws InterruptedException {
        return Fanout.fromThreads("events", threads, perThread, new Fanout.Event() {
            @Override
            public void send(int id) {
                listener.onEvent(id, "t" + id);
            }
        });
    }

    /** Calls onEvent and returns the exception it threw, or null. */
    public static Throwable fireCatching(Listener listener, int code) {
        try {
            listener.onEvent(code, null);
            return null;
        } catch (Throwable t) {
            return t;
        }
    }

    public static void sendObject(Listener listener, Object value) {
        listener.onObject(value);
    }

    public static void sendFlagAndLong(Listener listener, boolean flag, long value) {
        listener.onFlag(flag);
        listener.onLong(value);
    }

    public static void sendWide(Listener listener, Object g) {
        listener.onWide(-7, "b", -(1L << 40), -0.5f, 1e300, true, g, 8, 9, 10, 11, 12, 13,
                Integer.MIN_VALUE, null, Long.MAX_VALUE);
    }

    /** Runs the runnable the given number of times. */
    public static void runTimes(Runnable action, int times) {
        for (int i = 0; i < times; i++) action.run();
    }

    /** Collects garbage a few times so that the cleaner sees unreachable objects. */
    public static void collect() throws InterruptedException {
        for (int i = 0; i < 3; i++) {
            System.gc();
            Thread.sleep(20);
        }
    }

    public static boolean threadAlive(String name) {
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name)) return true;
        }
        return false;
    }
}
