package com.storelayer.test;

/** Many call shapes: ten names, each overloaded for six argument kinds; each names itself. */
public class Shapes {
    public String s0(int x) { return "s0:int"; }
    public String s0(long x) { return "s0:long"; }
    public String s0(double x) { return "s0:double"; }
    public String s0(boolean x) { return "s0:boolean"; }
    public String s0(String x) { return "s0:String"; }
    public String s0(Object x) { return "s0:Object"; }
    public String s1(int x) { return "s1:int"; }
    public String s1(long x) { return "s1:long"; }
    public String s1(double x) { return "s1:double"; }
    public String s1(boolean x) { return "s1:boolean"; }
    public String s1(String x) { return "s1:String"; }
    public String s1(Object x) { return "s1:Object"; }
    public String s2(int x) { return "s2:int"; }
    public String s2(long x) { return "s2:long"; }
    public String s2(double x) { return "s2:double"; }
    public String s2(boolean x) { return "s2:boolean"; }
    public String s2(String x) { return "s2:String"; }
    public String s2(Object x) { return "s2:Object"; }
    public String s3(int x) { return "s3:int"; }
    public String s3(long x) { return "s3:long"; }
    public String s3(double x) { return "s3:double"; }
    public String s3(boolean x) { return "s3:boolean"; }
    public String s3(String x) { return "s3:String"; }
    public String s3(Object x) { return "s3:Object"; }
    public String s4(int x) { return "s4:int"; }
    public String s4(long x) { return "s4:long"; }
    public String s4(double x) { return "s4:double"; }
    public String s4(boolean x) { return "s4:boolean"; }
    public String s4(String x) { return "s4:String"; }
    public String s4(Object x) { return "s4:Object"; }
    public String s5(int x) { return "s5:int"; }
    public String s5(long x) { return "s5:long"; }
    public String s5(double x) { return "s5:double"; }
    public String s5(boolean x) { return "s5:boolean"; }
    public String s5(String x) { return "s5:String"; }
    public String s5(Object x) { return "s5:Object"; }
    public String s6(int x) { return "s6:int"; }
    public String s6(long x) { return "s6:long"; }
    public String s6(double x) { return "s6:double"; }
    public String s6(boolean x) { return "s6:boolean"; }
    public String s6(String x) { return "s6:String"; }
    public String s6(Object x) { return "s6:Object"; }
    public String s7(int x) { return "s7:int"; }
    public String s7(long x) { return "s7:long"; }
    public String s7(double x) { return "s7:double"; }
    public String s7(boolean x) { return "s7:boolean"; }
    public String s7(String x) { return "s7:String"; }
    public String s7(Object x) { return "s7:Object"; }
    public String s8(int x) { return "s8:int"; }
    public String s8(long x) { return "s8:long"; }
    public String s8(double x) { return "s8:double"; }
    public String s8(boolean x) { return "s8:boolean"; }
    public String s8(String x) { return "s8:String"; }
    public String s8(Object x) { return "s8:Object"; }
    public String s9(int x) { return "s9:int"; }
    public String s9(long x) { return "s9:long"; }
    public String s9(double x) { return "s9:double"; }
    public String s9(boolean x) { return "s9:boolean"; }
    public String s9(String x) { return "s9:String"; }
    public String s9(Object x) { return "s9:Object"; }

    // Names of several lengths, each pair differing only in its middle character.
    public String x() { return "x"; }
    public String y() { return "y"; }
    public String xxx() { return "xxx"; }
    public String xyx() { return "xyx"; }
    public String xxxxxxx() { return "xxxxxxx"; }
    public String xxxyxxx() { return "xxxyxxx"; }
    public String xxxxxxxxxxxx() { return "xxxxxxxxxxxx"; }
    public String xxxxxxyxxxxx() { return "xxxxxxyxxxxx"; }
    public String xxxxxxxxxxxxxxxx() { return "xxxxxxxxxxxxxxxx"; }
    public String xxxxxxxxyxxxxxxx() { return "xxxxxxxxyxxxxxxx"; }
    public String xxxxxxxxxxxxxxxxx() { return "xxxxxxxxxxxxxxxxx"; }
    public String xxxxxxxxyxxxxxxxx() { return "xxxxxxxxyxxxxxxxx"; }
    public String xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx() { return "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"; }
    public String xxxxxxxxxxxxxxxyxxxxxxxxxxxxxx() { return "xxxxxxxxxxxxxxxyxxxxxxxxxxxxxx"; }
}
