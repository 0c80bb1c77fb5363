package com.storelayer.bench;

/** The calls measured by the bridge benchmark. */
public final class Adder {
    public int add(int a, int b) {
        return a + b;
    }

    /** With an object argument, which a by-name call passes the general way. */
    public int addTo(Object tag, int a) {
        return a + 1;
    }
}
