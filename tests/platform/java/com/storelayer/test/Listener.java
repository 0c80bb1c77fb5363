package com.storelayer.test;

/** A listener interface that native proxies implement in the tests. */
public interface Listener {
    void onEvent(int code, String text);
    void onFlag(boolean flag);
    void onObject(Object value);
    void onLong(long value);
    /** Sixteen parameters of every kind: the most a native binding takes. */
    void onWide(int a, String b, long c, float d, double e, boolean f, Object g, int h, int i,
            int j, int k, int l, int m, int n, String o, long p);
    int count();
    boolean ready();
    String name();
}
