package com.storelayer.bench.storm;

import com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener;
import java.util.concurrent.CountDownLatch;

/**
 * SDK threads that all fire the same ad event into one listener as fast as they can: started
 * together, each firing a fixed number of events. The caller goes on (the main loop keeps
 * changing the listener's handlers) and then collects the elapsed time.
 */
public final class AdEventStorm {
    private final Thread[] threads;
    private final CountDownLatch ready;
    private final CountDownLatch go = new CountDownLatch(1);
    private final CountDownLatch done;
    private volatile Throwable failure;
    private long startNanos;

    private AdEventStorm(UnifiedVivoRewardVideoAdListener listener, int threadCount,
            int eventsPerThread) {
        threads = new Thread[threadCount];
        ready = new CountDownLatch(threadCount);
        done = new CountDownLatch(threadCount);
        for (int i = 0; i < threadCount; i++) {
            threads[i] = new Thread(() -> {
                ready.countDown();
                try {
                    go.await();
                    for (int n = 0; n < eventsPerThread; n++) listener.onAdClick();
                } catch (Throwable t) {
                    failure = t;
                } finally {
                    done.countDown();
                }
            }, "vivo-sdk-storm-" + i);
            threads[i].setDaemon(true);
            threads[i].start();
        }
    }

    /** Starts the threads and returns once they all fire. */
    public static AdEventStorm start(UnifiedVivoRewardVideoAdListener listener, int threadCount,
            int eventsPerThread) throws InterruptedException {
        AdEventStorm storm = new AdEventStorm(listener, threadCount, eventsPerThread);
        storm.ready.await();
        storm.startNanos = System.nanoTime();
        storm.go.countDown();
        return storm;
    }

    public boolean isDone() {
        return done.getCount() == 0;
    }

    /** Waits for the last event and returns the nanoseconds from the start to it. */
    public long awaitNanos() throws Throwable {
        done.await();
        long elapsed = System.nanoTime() - startNanos;
        for (Thread thread : threads) thread.join();
        if (failure != null) throw failure;
        return elapsed;
    }
}
