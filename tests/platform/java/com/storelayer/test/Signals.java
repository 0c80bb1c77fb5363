package com.storelayer.test;

/** A listener interface that the tests' generated typed class implements. */
public interface Signals {
    void onEvent(int code, String text);

    void onValues(boolean flag, long big, float small, double wide);

    void onObject(Object value);

    void onText(String text);

    void onNothing();

    void onUnbound(int code);
}
