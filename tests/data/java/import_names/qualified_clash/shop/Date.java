package shop;

public class Date {
    public String day = "Monday";
}
