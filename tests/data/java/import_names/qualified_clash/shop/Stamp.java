package shop;

/** A moment, which keeps the shop's own Date beside it. */
public class Stamp extends java.util.Date {
    private Date opened = new Date();

    public String day() {
        return opened.day;
    }

    public static void main(String[] args) {
        Stamp stamp = new Stamp();
        System.out.println(stamp.day() + " " + (stamp instanceof java.util.Date) + " " + Mark.kind());
    }
}
