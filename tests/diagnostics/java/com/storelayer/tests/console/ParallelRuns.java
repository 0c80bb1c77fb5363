package com.storelayer.tests.console;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;

/** Runs a task on several Java threads at once, as the store SDK's threads deliver events. */
public final class ParallelRuns {
    private final List<Thread> threads = new ArrayList<>();
    private final CountDownLatch go = new CountDownLatch(1);

    /**
     * Starts `count` threads named `name` + "-" + index; each waits for the others to be
     * ready, then runs `task` `times` times. Returns once all are started.
     */
    public ParallelRuns(int count, String name, int times, Runnable task)
            throws InterruptedException {
        CountDownLatch ready = new CountDownLatch(count);
        for (int i = 0; i < count; ++i) {
            Thread thread = new Thread(() -> {
                ready.countDown();
                try {
                    go.await();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return;
                }
                for (int n = 0; n < times; ++n) task.run();
            }, name + "-" + i);
            thread.setDaemon(true);
            threads.add(thread);
            thread.start();
        }
        ready.await();
        go.countDown();
    }

    /** Whether every thread has ended. */
    public boolean done() {
        for (Thread thread : threads) {
            if (thread.isAlive()) return false;
        }
        return true;
    }

    /** Waits until every thread has ended. */
    public void join() throws InterruptedException {
        for (Thread thread : threads) thread.join();
    }
}
