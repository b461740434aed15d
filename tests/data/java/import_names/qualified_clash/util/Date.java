package util;

public class Date {
    public int stamp = 7;
}
