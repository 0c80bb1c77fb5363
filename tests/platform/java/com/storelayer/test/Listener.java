package com.storelayer.test;

/** A listener interface that native proxies implement in the tests. */
public interface Listener {
    void onEvent(int code, String text);
    void onFlag(boolean flag);
    void onObject(Object value);
    void onLong(long value);
    int count();
    boolean ready();
    String name();
}
