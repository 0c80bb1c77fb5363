package com.storelayer.test;

import java.util.List;

/** Methods for the prepared-call tests, and a second class with an add of its own. */
public class Prepared {
    public int add(int a, int b) {
        return a * 10 + b;
    }

    public String all(int i, boolean z, long j, float f, double d, String s, List<?> list) {
        return i + "," + z + "," + j + "," + f + "," + d + "," + s + "," + list.size();
    }

    public String size(List<?> list) {
        return list == null ? "null" : "List:" + list.size();
    }

    public static long wide(long a, double b) {
        return a + (long) b;
    }

    public static Integer boxedOrNull(boolean give) {
        return give ? Integer.valueOf(12) : null;
    }

    /** A subclass: a prepared call of Prepared takes it as a target too. */
    public static final class Child extends Prepared {}
}
