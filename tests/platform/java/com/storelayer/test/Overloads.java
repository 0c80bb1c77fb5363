package com.storelayer.test;

import java.util.List;

/** Overloads whose choice the bridge tests check; each method names the one that ran. */
public class Overloads {
    public String pick(int a) { return "int"; }
    public String pick(long a) { return "long"; }
    public String pick(double a) { return "double"; }
    public String pick(String a) { return "String"; }
    public String pick(Object a) { return "Object"; }
    public String pick(List<?> a) { return "List"; }

    public String widen(long a) { return "long"; }
    public String widen(double a) { return "double"; }

    public String boxed(Integer a) { return "Integer"; }
    public String boxed(Object a, int b) { return "Object,int"; }

    public String number(Number a) { return "Number:" + a; }

    public String ambiguous(int a, long b) { return "int,long"; }
    public String ambiguous(long a, int b) { return "long,int"; }

    public String nullable(String a) { return a == null ? "null String" : a; }
    public String nullable(List<?> a) { return "List"; }

    public String text(CharSequence a) { return "CharSequence:" + a; }

    public String only(String a) { return "String:" + a; }
    public String onlyText(String a) { return "String:" + a; }
    public String two(Class<?> a) { return "Class"; }
    public String two(String a) { return "String"; }
    public String twoRun(Runnable a) { return "Runnable"; }
    public String twoRun(String a) { return "String"; }
    public String byClass(String a) { return "String"; }
    public String byClass(Object a) { return "Object"; }

    /** More texts and runnables than a call keeps without the heap: runs each, joins the texts. */
    public static String tenEach(String s0, String s1, String s2, String s3, String s4, String s5,
            String s6, String s7, String s8, String s9, Runnable r0, Runnable r1, Runnable r2,
            Runnable r3, Runnable r4, Runnable r5, Runnable r6, Runnable r7, Runnable r8,
            Runnable r9) {
        for (Runnable r : new Runnable[] {r0, r1, r2, r3, r4, r5, r6, r7, r8, r9}) r.run();
        return s0 + s1 + s2 + s3 + s4 + s5 + s6 + s7 + s8 + s9;
    }

    public static int twice(int a) { return 2 * a; }
    public static long sum(long a, long b) { return a + b; }
    public static float half(float a) { return a / 2; }
    public static double third(double a) { return a / 3; }
    public static boolean not(boolean a) { return !a; }
    public static short small() { return 7; }
    public static Object boxedInt() { return 41; }
    public static Object boxedTrue() { return Boolean.TRUE; }
    public static Object boxedOf(String kind) {
        switch (kind) {
            case "Byte": return (byte) -5;
            case "Short": return (short) 300;
            case "Character": return 'A';
            case "Long": return 1L << 40;
            case "SmallLong": return 7L;
            case "Float": return 2.5f;
            case "Double": return 3.75;
            case "Boolean": return Boolean.TRUE;
            case "BigInteger": return java.math.BigInteger.ONE;
            default: return 41;
        }
    }
    public static Object nothing() { return null; }
    public static String echo(String s) { return s; }
    public static int sumArray(int[] values) {
        int sum = 0;
        for (int v : values) sum += v;
        return sum;
    }
    public static String className(Class<?> c) { return c.getName(); }
    public static ClassLoader loader() { return Overloads.class.getClassLoader(); }

    public static final int LIMIT = 512;
    public static final String GREETING = "hello";
    public static String missing = null;
    public String label = "label";
    // Not public: the bridge may read these (Android restricts only platform classes).
    private String hidden = "hidden";
    static int hiddenCount = 3;
    public String empty = null;

    public final int base;

    public Overloads() { base = 0; }
    public Overloads(int base) { this.base = base; }
    public Overloads(String text) { this.base = text.length(); }

    public int add(int a, int b) { return base + a + b; }
}
