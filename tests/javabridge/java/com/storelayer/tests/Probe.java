package com.storelayer.tests;

import java.util.ArrayList;
import java.util.List;

/** Methods of each result kind, one that fails, and a static call log. */
public class Probe {
    private static final List<String> staticCalls = new ArrayList<>();

    private int count;

    public void increment() {
        count++;
    }

    public int count() {
        return count;
    }

    public boolean isEven() {
        return count % 2 == 0;
    }

    public String describe() {
        return "probe " + count;
    }

    public Object self() {
        return this;
    }

    public String fail() {
        throw new IllegalStateException("probe failed");
    }

    public static synchronized void record(String text, int number) {
        staticCalls.add(text + "/" + number);
    }

    public static synchronized void failStatic() {
        throw new IllegalArgumentException("static failed");
    }

    public static synchronized String staticCalls() {
        return String.join(",", staticCalls);
    }

    public static synchronized void clear() {
        staticCalls.clear();
    }
}
