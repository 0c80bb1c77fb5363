package com.storelayer.bench;

/**
 * Call shapes for the by-name benchmark: eight names, each overloaded for the argument kinds
 * the layer passes (int, long, double, boolean, String, object), each with an int after it.
 */
public final class Shapes {
    public int s0(int x, int n) {
        return n + x;
    }

    public int s0(long x, int n) {
        return n + (int) x;
    }

    public int s0(double x, int n) {
        return n + (int) x;
    }

    public int s0(boolean x, int n) {
        return n + (x ? 1 : 2);
    }

    public int s0(String x, int n) {
        return n + x.length();
    }

    public int s0(Object x, int n) {
        return n + (x == null ? 0 : 3);
    }

    public int s1(int x, int n) {
        return n + x;
    }

    public int s1(long x, int n) {
        return n + (int) x;
    }

    public int s1(double x, int n) {
        return n + (int) x;
    }

    public int s1(boolean x, int n) {
        return n + (x ? 1 : 2);
    }

    public int s1(String x, int n) {
        return n + x.length();
    }

    public int s1(Object x, int n) {
        return n + (x == null ? 0 : 3);
    }

    public int s2(int x, int n) {
        return n + x;
    }

    public int s2(long x, int n) {
        return n + (int) x;
    }

    public int s2(double x, int n) {
        return n + (int) x;
    }

    public int s2(boolean x, int n) {
        return n + (x ? 1 : 2);
    }

    public int s2(String x, int n) {
        return n + x.length();
    }

    public int s2(Object x, int n) {
        return n + (x == null ? 0 : 3);
    }

    public int s3(int x, int n) {
        return n + x;
    }

    public int s3(long x, int n) {
        return n + (int) x;
    }

    public int s3(double x, int n) {
        return n + (int) x;
    }

    public int s3(boolean x, int n) {
        return n + (x ? 1 : 2);
    }

    public int s3(String x, int n) {
        return n + x.length();
    }

    public int s3(Object x, int n) {
        return n + (x == null ? 0 : 3);
    }

    public int s4(int x, int n) {
        return n + x;
    }

    public int s4(long x, int n) {
        return n + (int) x;
    }

    public int s4(double x, int n) {
        return n + (int) x;
    }

    public int s4(boolean x, int n) {
        return n + (x ? 1 : 2);
    }

    public int s4(String x, int n) {
        return n + x.length();
    }

    public int s4(Object x, int n) {
        return n + (x == null ? 0 : 3);
    }

    public int s5(int x, int n) {
        return n + x;
    }

    public int s5(long x, int n) {
        return n + (int) x;
    }

    public int s5(double x, int n) {
        return n + (int) x;
    }

    public int s5(boolean x, int n) {
        return n + (x ? 1 : 2);
    }

    public int s5(String x, int n) {
        return n + x.length();
    }

    public int s5(Object x, int n) {
        return n + (x == null ? 0 : 3);
    }

    public int s6(int x, int n) {
        return n + x;
    }

    public int s6(long x, int n) {
        return n + (int) x;
    }

    public int s6(double x, int n) {
        return n + (int) x;
    }

    public int s6(boolean x, int n) {
        return n + (x ? 1 : 2);
    }

    public int s6(String x, int n) {
        return n + x.length();
    }

    public int s6(Object x, int n) {
        return n + (x == null ? 0 : 3);
    }

    public int s7(int x, int n) {
        return n + x;
    }

    public int s7(long x, int n) {
        return n + (int) x;
    }

    public int s7(double x, int n) {
        return n + (int) x;
    }

    public int s7(boolean x, int n) {
        return n + (x ? 1 : 2);
    }

    public int s7(String x, int n) {
        return n + x.length();
    }

    public int s7(Object x, int n) {
        return n + (x == null ? 0 : 3);
    }
}
